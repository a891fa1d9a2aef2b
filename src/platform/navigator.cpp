#include "platform/navigator.h"

#include <QStackedLayout>
#include <algorithm>

Navigator::Navigator(QWidget* host) : stack_(new QStackedLayout(host)) {
  stack_->setContentsMargins(0, 0, 0, 0);
}

Navigator::~Navigator() {
  unloadAll();
  collectUnloaded();
}

void Navigator::registerScreen(const QString& name, Factory factory) {
  factories_.insert(name, std::move(factory));
}

Screen* Navigator::find(const QString& name) const { return loaded_.value(name, nullptr); }

Screen* Navigator::current() const { return order_.isEmpty() ? nullptr : find(order_.last()); }

QString Navigator::currentName() const { return order_.isEmpty() ? QString() : order_.last(); }

std::vector<std::unique_ptr<Screen>>::iterator Navigator::findPrepared(const QString& name) {
  return std::find_if(prepared_.begin(), prepared_.end(), [&name](const auto& screen) { return screen->name() == name; });
}

std::unique_ptr<Screen> Navigator::make(const QString& name) {
  const auto prepared = findPrepared(name);
  if (prepared != prepared_.end()) {
    std::unique_ptr<Screen> screen = std::move(*prepared);
    prepared_.erase(prepared);
    return screen;
  }
  auto factory = factories_.find(name);
  Q_ASSERT_X(factory != factories_.end(), "Navigator::make", qPrintable(name));
  std::unique_ptr<Screen> screen = (*factory)();
  // Made at the window's size, and kept outside the window until it is shown: a page added to the
  // stack is lowered there, which marks its area of the window for painting, and a screen loaded
  // ahead behind another would have that one painted again for nothing.
  QWidget* host = stack_->parentWidget();
  screen->setParent(host);
  screen->fitTo(host->size());
  screen->move(-host->width(), 0);  // its right edge at the window's left
  return screen;
}

void Navigator::prepare(const QString& name) {
  if (find(name) || findPrepared(name) != prepared_.end()) return;
  prepared_.push_back(make(name));
  prepared_.back()->warmUp();
}

Screen* Navigator::load(const QString& name) {
  if (Screen* screen = find(name)) return screen;
  Screen* screen = make(name).release();
  loaded_.insert(name, screen);
  order_.prepend(name);  // loaded but behind every shown screen
  stack_->addWidget(screen);
  loading_.append(name);
  screen->onLoad();
  loading_.removeOne(name);
  if (askedToShow_.removeAll(name) > 0 && find(name) == screen) return show(name);
  return screen;
}

Screen* Navigator::show(const QString& name) {
  showing_.append(name);
  Screen* screen = load(name);
  showing_.removeOne(name);
  if (find(name) != screen) return nullptr;  // it unloaded itself while loading
  if (loading_.contains(name)) {
    // Asked for by an event that ran during its own load: the request that loads it activates
    // it, or, when it was loaded ahead of its showing, the end of that load does.
    if (!showing_.contains(name) && !askedToShow_.contains(name)) askedToShow_.append(name);
    return screen;
  }
  order_.removeAll(name);
  order_.append(name);
  // Back inside the window, from where it was kept while loaded behind.
  screen->setGeometry(stack_->parentWidget()->rect());
  stack_->setCurrentWidget(screen);
  screen->show();
  screen->setFocus();
  screen->onActivate();
  return screen;
}

void Navigator::unload(const QString& name) {
  Screen* screen = find(name);
  if (!screen) return;
  loaded_.remove(name);
  order_.removeAll(name);
  screen->onUnload();
  stack_->removeWidget(screen);
  screen->hide();
  screen->setEnabled(false);  // no input reaches a screen on its way out
  unloaded_.emplace_back(screen);
  if (Screen* front = current()) stack_->setCurrentWidget(front);
}

void Navigator::collectUnloaded() {
  // Deleting a screen may unload nothing further, but take the list first all the same.
  auto doomed = std::move(unloaded_);
  unloaded_.clear();
}

void Navigator::unloadAll() {
  while (!order_.isEmpty()) unload(order_.last());
}
