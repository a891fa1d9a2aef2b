#pragma once

#include <memory>
#include <vector>

#include "core/app_context.h"
#include "drill/practice_engine.h"
#include "drill/practice_plan.h"
#include "drill/practice_schedule.h"
#include "platform/screen.h"

class QLabel;
class QPushButton;

// 苦手練習: the drill screen's look and keys on the pupil's own weak facts, without a time limit,
// penalty or points; then a short outcome with "メニューへ" and "もう一度". A pupil with nothing to
// practise is told so in one line. The choosing, ordering and judging are in the plain classes.
class PracticeFrm : public Screen {
 public:
  explicit PracticeFrm(AppContext& context);

  void onActivate() override;

  // Chooses the facts afresh from the answer log and starts, or says why there is nothing to do.
  void startPractice();
  void backToMenu();

  const PracticeEngine* engine() const { return engine_.get(); }
  const PracticeChoice& choice() const { return choice_; }

  QLabel* titleLabel;
  QLabel* nameLabel;
  QLabel* remainingLabel;
  QLabel* multiplicandLabel;
  QLabel* multiplierLabel;
  QLabel* typedLabel;
  QLabel* rightAnswerLabel;
  QLabel* plusPrompt;
  QLabel* keysLabel;
  QLabel* messageLabel;     // the one line when there is nothing to practise
  QLabel* outcomeLabel;     // problems, wrong answers, the facts' times, the facts now fluent
  QPushButton* menuButton;  // メニューへ
  QPushButton* againButton; // もう一度

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showProblem();
  void finishPractice();
  void showPage(bool practising, bool outcome);

  AppContext& context_;
  PracticeChoice choice_;
  std::unique_ptr<PracticeSchedule> schedule_;
  std::unique_ptr<PracticeEngine> engine_;
  std::vector<QWidget*> practiceWidgets_;
  bool recorded_ = false;
};
