#include "platform/text_line_delegate.h"

#include <QImage>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>

#include "platform/fonts.h"

namespace {

// The list as the screen shows it, drawn into a picture.
QImage picture(QListWidget& list) {
  list.doItemsLayout();  // a list lays out its lines only when its events next run
  QImage image(list.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  list.render(&image);
  return image;
}

}  // namespace

// The name list and the menu's level lists draw their lines from text laid out once; what they draw
// must be what the style's own delegate draws: the same text at the same place, in the same colours,
// cut with "…" where the column is too narrow, the selected line highlighted.
TEST(TextLineDelegate, DrawsLinesAsTheStyleDoes) {
  struct Case {
    const char* what;
    int width;
    int selected;
    bool enabled = true;
  };
  const Case cases[] = {
      {"lines that fit", 260, -1},
      {"a selected line", 260, 2},
      {"lines cut at a narrow column", 90, 1},
      {"a disabled list", 260, 1, false},
  };
  const QStringList lines = {QStringLiteral(" 1④千葉　芽依　 12/ 340"), QStringLiteral(" 2⑤中村　楓　　  3/  45"),
                             QStringLiteral(" 3●ひまわり先　  0/   0"), QStringLiteral("2026/12/11 15:30:00    6秒"),
                             QString(), QStringLiteral("------")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QListWidget list;
    list.setFont(fixedPitchJapaneseFont());
    list.setUniformItemSizes(true);  // as the program's lists: each line as wide as the list
    list.resize(400, 160);
    list.addItems(lines);
    list.setCurrentRow(c.selected);
    list.setEnabled(c.enabled);
    list.show();
    list.setItemDelegate(new TextLineDelegate(&list));
    picture(list);  // drawn wide first: what it keeps must not outlive a change of width
    list.resize(c.width, 160);
    const QImage ours = picture(list);
    list.setItemDelegate(new QStyledItemDelegate(&list));
    const QImage styles = picture(list);
    EXPECT_EQ(ours, styles);
  }
}
