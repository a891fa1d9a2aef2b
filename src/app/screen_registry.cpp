/*
 * Binds each screen name to a factory the navigator calls to build that screen. Most screens go
 * through registerWithContext and receive the shared AppContext; the cover screen is built without
 * it, the student menu also receives a RankingMemo shared across its instances, and FrmFactMap is
 * registered under two names with different audiences. Every factory captures the context by
 * reference, so the context must outlive the navigator's use of these factories.
 */
#include "app/screen_registry.h"

#include <memory>

#include "core/app_context.h"
#include "core/screen_names.h"
#include "drill/main_frm.h"
#include "drill/practice_frm.h"
#include "menu/ranking_memo.h"
#include "menu/seisekitime1.h"
#include "outcome/frm_syuuryou.h"
#include "platform/navigator.h"
#include "selection/namesel.h"
#include "startup/basefrm.h"
#include "startup/firstfrm.h"
#include "teacher/frm_data.h"
#include "teacher/frm_fact_map.h"
#include "teacher/frm_report.h"
#include "teacher/frm_time_data.h"

namespace {
template <class ScreenClass>
void registerWithContext(AppContext& context, const QString& name) {
  // Each call of the factory makes a new screen, owned by whoever receives the unique_ptr.
  context.navigator.registerScreen(name, [&context] { return std::make_unique<ScreenClass>(context); });
}
}  // namespace

void registerScreens(AppContext& context) {
  registerWithContext<Firstfrm>(context, screens::kSplash);
  context.navigator.registerScreen(screens::kCover, [] { return std::make_unique<BASEFRM>(); });
  registerWithContext<namesel>(context, screens::kNameSelection);
  // The menu is made afresh at every visit; its rankings are kept for the next one.
  auto rankings = std::make_shared<RankingMemo>();
  // The lambda holds a shared_ptr copy, so the memo lives as long as this factory does; each menu
  // gets only a raw pointer and does not own it.
  context.navigator.registerScreen(screens::kStudentMenu, [&context, rankings] {
    return std::make_unique<seisekitime1>(context, rankings.get());
  });
  registerWithContext<MainFrm>(context, screens::kDrill);
  registerWithContext<FrmSyuuryou>(context, screens::kOutcome);
  registerWithContext<PracticeFrm>(context, screens::kPractice);
  registerWithContext<FrmTimeData>(context, screens::kCriteriaEditor);
  registerWithContext<FrmData>(context, screens::kRecordsBrowser);
  registerWithContext<FrmReport>(context, screens::kReport);
  context.navigator.registerScreen(screens::kFactMap, [&context] {
    return std::make_unique<FrmFactMap>(context, FrmFactMap::Audience::Teacher);
  });
  // Same class as the teacher's fact map; only the audience passed at construction differs.
  context.navigator.registerScreen(screens::kPupilFactMap, [&context] {
    return std::make_unique<FrmFactMap>(context, FrmFactMap::Audience::Pupil);
  });
}
