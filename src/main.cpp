/*
 * Starts the program: sets up the Qt application with a Japanese font and Japanese Qt texts,
 * builds the platform services, and hands them, the shared state and the navigator to the
 * registered screens through one context. It then shows the splash screen full screen and runs the
 * event loop.
 */
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "app/guarded_application.h"
#include "app/screen_registry.h"
#include "core/app_context.h"
#include "core/app_state.h"
#include "core/run_recording.h"
#include "core/screen_names.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/fonts.h"
#include "platform/local_data.h"
#include "platform/message_boxes.h"
#include "platform/navigator.h"
#include "platform/pause.h"
#include "platform/printer.h"
#include "platform/qt_texts.h"
#include "platform/process_starter.h"
#include "platform/random_source.h"
#include "platform/sound_player.h"

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("kakedori"));
  app.setApplicationVersion(QStringLiteral("1.0.1"));
  app.setFont(japaneseFont());
  installJapaneseQtTexts(app);

  SystemClock clock;
  SeededRandom random;
  SdlSoundPlayer sound;
  QtMessageBoxes boxes;
  EventLoopPause pause(clock);
  QtProcessStarter processes;
  SystemPrinter printer;
  QtFileDialogs fileDialogs;
  app.setMessageBoxes(&boxes);

  QWidget window;
  window.setWindowTitle(QStringLiteral("カケドリ１"));
  Navigator navigator(&window);
  // The delivery timer is declared after the state, so it is destroyed first and its lambda never
  // reaches a freed state.
  auto state = std::make_unique<AppState>();
  state->outboxFolder = localDataFolder();
  AppContext context{*state, Services{clock, random, sound, boxes, pause, processes, &printer, &fileDialogs}, navigator,
                     QCoreApplication::applicationDirPath()};
  registerScreens(context);
  app.setNavigator(&navigator);

  // Runs kept on this computer go to the share as soon as it answers again, without anybody's key.
  QTimer delivery;
  // QTimer intervals are in milliseconds, so waiting results are handed to
  // deliverWaitingResultsLater every 15 seconds while the program runs.
  delivery.setInterval(15000);
  QObject::connect(&delivery, &QTimer::timeout, [&state] { deliverWaitingResultsLater(*state); });
  delivery.start();

  // Without a window manager a full-screen request is not honoured; size the window ourselves too.
  window.setGeometry(window.screen()->geometry());
  window.showFullScreen();
  navigator.show(screens::kSplash);
  const int status = app.exec();
  // Screens are unloaded after the loop ends, while the context and services they refer to still
  // exist.
  navigator.unloadAll();
  return status;
}
