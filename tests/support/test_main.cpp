#include <gtest/gtest.h>

#include <QApplication>

#include "support/scratch_mount.h"

int main(int argc, char** argv) {
  // Before any thread is started: a user namespace takes a process of one thread only.
  if (!enterOwnMountNamespaceWhenAsked()) return 90;
  // Screens are driven without a display and sounds played without a sound card.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
