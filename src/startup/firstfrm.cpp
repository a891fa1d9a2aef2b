/*
 * Runs the splash screen: it shows a picture, a waiting message and the era date, then loads the
 * program's data and moves on to the name selection screen. startUp shows the screen, seeds the
 * random source, sets the season colour and layout, and starts the 100 ms single-shot Timer1.
 * Timer1's timeout calls continueStartUp, which loads common data, starts preloading sounds,
 * reports any pending notices, shows the name screen and unloads the splash.
 */
#include "startup/firstfrm.h"

#include <QLabel>

#include "core/app_state.h"
#include "core/common_data.h"
#include "core/deletion_note.h"
#include "core/folders.h"
#include "core/results_file.h"
#include "core/screen_names.h"
#include "core/sound_cues.h"
#include "platform/clock.h"
#include "platform/era_date.h"
#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/navigator.h"
#include "platform/pause.h"
#include "platform/random_source.h"
#include "platform/share_lane.h"
#include "platform/sound_player.h"
#include "startup/season.h"
#include "startup/splash_picture.h"

Firstfrm::Firstfrm(AppContext& context)
    : Screen(screens::kSplash), context_(context) {
  setBackColour(QColor(12, 42, 30));
  Image1 = new SplashPicture(this);
  // The picture covers the whole canvas; the labels drawn over it have transparent backgrounds.
  place(Image1, 0, 0, TwipsGeometry::kCanvasWidth, TwipsGeometry::kCanvasHeight);

  const QString labelStyle = QStringLiteral("color: rgb(255, 255, 240); background: transparent;");
  Label1 = new QLabel(QStringLiteral("Just a moment, please."), this);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setStyleSheet(labelStyle);
  place(Label1, 0, 8200, TwipsGeometry::kCanvasWidth, 900);
  setFontPoints(Label1, 28);

  Label5 = new QLabel(this);
  Label5->setFont(japaneseFont());
  Label5->setAlignment(Qt::AlignCenter);
  Label5->setStyleSheet(labelStyle);
  place(Label5, 0, 9300, TwipsGeometry::kCanvasWidth, 800);
  setFontPoints(Label5, 22);

  // The short single-shot delay lets the splash be painted before the slower loading in
  // continueStartUp begins.
  Timer1.setInterval(100);
  Timer1.setSingleShot(true);
  QObject::connect(&Timer1, &QTimer::timeout, this, [this] { continueStartUp(); });
}

void Firstfrm::startUp() {
  AppState& state = context_.state;
  const Clock& clock = context_.services.clock;
  context_.navigator.show(screens::kSplash);
  // Events are let run so that the splash is visible before the rest of the start-up work.
  letEventsRun();
  // The random source is seeded from the seconds since midnight, so each start draws a different
  // sequence.
  context_.services.random.seed(clock.secondsSinceMidnight());
  Label5->setText(eraDateText(clock.today()));
  // The season colour is kept in state for the screens that follow.
  state.screenBackColour = seasonColour(clock.today().month());
  repaint();
  letEventsRun();
  state.altLayout = altLayoutFor(context_.programFolder);
  Timer1.start();
  // The name screen is the next one; its controls are made and drawn once while the splash waits.
  context_.navigator.prepare(screens::kNameSelection);
}

void Firstfrm::continueStartUp() {
  Timer1.stop();
  // Common data is loaded before allCueFiles reads the cue list from state.
  loadCommonData(context_.state, context_.programFolder);
  // The cues' sounds lie on the share: read ahead while it answers, off the screen's thread, so a
  // share that goes away later silences no cue.
  SoundPlayer& sound = context_.services.sound;
  // The file list is captured by value when the task is posted; sound is captured by reference, so
  // the SoundPlayer has to outlive the task.
  ShareLane::forProcess().post([&sound, files = SoundCues::allCueFiles(context_.state)] {
    for (const QString& file : files) sound.preload(file);
  });
  // The four checks run in this order, and each message that is not empty is shown under the
  // program title.
  const QString finished = finishInterruptedDeletion(context_.state);
  if (!finished.isEmpty()) context_.services.boxes.inform(finished, context_.state.programTitle);
  const QString leftover = leftoverCopyNotice(context_.state);
  if (!leftover.isEmpty()) context_.services.boxes.inform(leftover, context_.state.programTitle);
  const QString unwritable = resultsWriteNotice(context_.state);
  if (!unwritable.isEmpty()) context_.services.boxes.inform(unwritable, context_.state.programTitle);
  const QString delivery = deliverWaitingResults(context_.state);
  if (!delivery.isEmpty()) context_.services.boxes.inform(delivery, context_.state.programTitle);
  // The name screen is shown before the splash is unloaded.
  context_.navigator.show(screens::kNameSelection);
  context_.navigator.unload(screens::kSplash);
}
