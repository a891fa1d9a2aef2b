/*
 * Checks the student menu's teacher password gate: which teacher screen each button opens in place
 * of the menu, and how the typed text is compared with the password field of the common data file.
 * Each case builds a fresh TestApp with an empty results file and pupil 3 chosen, so the cases do
 * not share screens or state.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/screen_names.h"
#include "menu/seisekitime1.h"
#include "support/test_app.h"
#include "teacher/frm_time_data.h"

namespace {
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
}  // namespace

// The password opens the teacher screen of the button and unloads the menu; the criteria editor
// brings a freshly loaded menu back.
TEST(TeacherGate, TheRightPasswordOpensTheScreenOfTheButtonInPlaceOfTheMenu) {
  // Each entry pairs an index into Command10 with the screen that button must make current.
  const struct {
    int button;
    QString screen;
  } cases[] = {{0, screens::kRecordsBrowser}, {1, screens::kCriteriaEditor}, {2, screens::kFactMap}, {3, screens::kReport}};
  for (const auto& c : cases) {
    TestApp app;
    app.installation.writeResults({});
    app.loadInstallation();
    app.choosePupil(3);
    app.navigator.show(screens::kStudentMenu);
    auto* menu = app.screen<seisekitime1>(screens::kStudentMenu);
    click(menu->Command8);
    menu->Text3->setText(u"pass"_qs);
    click(menu->Command10[c.button]);
    EXPECT_TRUE(app.boxes.shown.empty());
    EXPECT_EQ(app.current(), c.screen);
    // Opening a teacher screen unloads the menu rather than hiding it.
    EXPECT_FALSE(app.navigator.isLoaded(screens::kStudentMenu));
    app.navigator.collectUnloaded();

    // The way back is checked only from the criteria editor. Its Command4 unloads the editor and
    // loads the menu anew, and the new menu's Picture7 starts hidden.
    if (c.screen == screens::kCriteriaEditor) {
      click(app.screen<FrmTimeData>(screens::kCriteriaEditor)->Command4);
      EXPECT_EQ(app.current(), screens::kStudentMenu);
      EXPECT_FALSE(app.navigator.isLoaded(screens::kCriteriaEditor));
      EXPECT_TRUE(app.screen<seisekitime1>(screens::kStudentMenu)->Picture7->isHidden());
    }
  }
}

// The password is the text written in the common data file, quoted or not; typed exactly, it opens.
TEST(TeacherGate, ThePasswordIsTheTextAsWrittenInTheFile) {
  // Traced: 0123 keeps its leading zero and 1.50 its trailing zero, letters must match in case,
  // and double quotes around the field are dropped. A 16-digit value is compared whole, so the
  // field is compared as text, never as a number.
  const struct {
    QString field;
    QString typed;
    bool opens;
  } cases[] = {
      {u"0123"_qs, u"0123"_qs, true},
      {u"0123"_qs, u"123"_qs, false},
      {u"\"0123\""_qs, u"0123"_qs, true},
      {u"1.50"_qs, u"1.50"_qs, true},
      {u"1.50"_qs, u"1.5"_qs, false},
      {u"1234567890123456"_qs, u"1234567890123456"_qs, true},
      {u"abc"_qs, u"abc"_qs, true},
      {u"abc"_qs, u"ABC"_qs, false},
      {u"\"abc\""_qs, u"abc"_qs, true},
      {u"\"\""_qs, QString(), true},  // no password: an empty box opens
      {u"\"\""_qs, u"0"_qs, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.field + QStringLiteral(" typed ") + c.typed).toStdString());
    TestApp app;
    app.installation.writeResults({});
    app.installation.writeCommonDataWithPasswordField(c.field);
    app.loadInstallation();
    app.choosePupil(3);
    app.navigator.show(screens::kStudentMenu);
    auto* menu = app.screen<seisekitime1>(screens::kStudentMenu);
    click(menu->Command8);
    menu->Text3->setText(c.typed);
    // Button 0 is enough here: a case opens exactly when the records browser becomes current.
    click(menu->Command10[0]);
    EXPECT_EQ(app.current(), c.opens ? screens::kRecordsBrowser : screens::kStudentMenu);
    EXPECT_EQ(app.boxes.shown.size(), c.opens ? 0u : 1u);  // a wrong one asks for the password
    app.navigator.collectUnloaded();
  }
}
