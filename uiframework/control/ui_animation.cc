// CUIAnimation: timer-driven frame animations that a control mixes in as a second base.
#include "uiframework/control/ui_animation.h"

#include <algorithm>

namespace uifw {

CUIAnimation::CUIAnimation() = default;

CUIAnimation::~CUIAnimation() = default;

// The owner is only pointed to, not owned. It must be set before StartAnimation, which refuses to
// run without it.
void CUIAnimation::Attach(CControlUI* pOwner) { m_pControl = pOwner; }

// The animation ID is both the key of the record and the timer ID on the control, so an ID that is
// already running is refused. The ID 0 cannot be stopped alone, because StopAnimation reads 0 as
// all animations.
BOOL CUIAnimation::StartAnimation(int nElapse, int nTotalFrame, int nAnimationID, bool bLoop) {
  if (GetAnimationDataByID(nAnimationID) != nullptr || nElapse <= 0 || nTotalFrame <= 0 ||
      m_pControl == nullptr) {
    return FALSE;
  }
  auto record = std::make_unique<AnimationRecord>();
  record->nAnimationID = nAnimationID;
  record->nElapse = nElapse;
  record->nTotalFrame = nTotalFrame;
  record->bLoop = bLoop ? TRUE : FALSE;
  CPaintManagerUI* manager = m_pControl->GetManager();
  if (manager == nullptr ||
      !manager->SetTimer(m_pControl, static_cast<UINT>(nAnimationID), static_cast<UINT>(nElapse))) {
    return FALSE;
  }
  // Stored only after the timer has started, so a failure leaves no record without a timer.
  m_arAnimations.push_back(std::move(record));
  return TRUE;
}

// The owner is not tested here, so callers must do it. An unknown ID is ignored.
void CUIAnimation::RemoveAnimation(int nAnimationID) {
  auto it = std::find_if(m_arAnimations.begin(), m_arAnimations.end(),
                         [nAnimationID](const std::unique_ptr<AnimationRecord>& record) {
                           return record->nAnimationID == nAnimationID;
                         });
  if (it == m_arAnimations.end()) return;
  CPaintManagerUI* manager = m_pControl->GetManager();
  if (manager != nullptr) manager->KillTimer(m_pControl, static_cast<UINT>(nAnimationID));
  m_arAnimations.erase(it);
}

void CUIAnimation::StopAnimation(int nAnimationID) {
  if (m_pControl == nullptr) return;
  if (nAnimationID != 0) {
    RemoveAnimation(nAnimationID);
    return;
  }
  // Stopping early does not call OnAnimationStop; that hook runs only when an animation reaches
  // its end.
  CPaintManagerUI* manager = m_pControl->GetManager();
  if (manager != nullptr) {
    for (const std::unique_ptr<AnimationRecord>& record : m_arAnimations) {
      manager->KillTimer(m_pControl, static_cast<UINT>(record->nAnimationID));
    }
  }
  m_arAnimations.clear();
}

BOOL CUIAnimation::IsAnimationRunning(int nAnimationID) {
  return GetAnimationDataByID(nAnimationID) != nullptr;
}

int CUIAnimation::GetCurrentFrame(int nAnimationID) {
  const AnimationRecord* record = GetAnimationDataByID(nAnimationID);
  return record != nullptr ? record->nCurFrame : -1;
}

BOOL CUIAnimation::SetCurrentFrame(int nFrame, int nAnimationID) {
  AnimationRecord* record = GetAnimationDataByID(nAnimationID);
  // The total itself is allowed and makes the next tick the ending one. Frame 0 makes the start
  // hook run again.
  if (record == nullptr || nFrame < 0 || nFrame > record->nTotalFrame) return FALSE;
  record->nCurFrame = nFrame;
  return TRUE;
}

void CUIAnimation::OnAnimationStep(int, int, int) {}

void CUIAnimation::OnAnimationStart(int, bool) {}

void CUIAnimation::OnAnimationStop(int) {}

// Handles one timer tick. With a total of 3, the first tick calls the start hook and step 0, the
// next two call steps 1 and 2, and the fourth calls the stop hook.
void CUIAnimation::OnAnimationElapse(int nAnimationID) {
  if (m_pControl == nullptr) return;
  AnimationRecord* record = GetAnimationDataByID(nAnimationID);
  if (record == nullptr) return;

  // The hooks may stop or restart animations, so the record is looked up again after each.
  if (record->nCurFrame == 0) {
    OnAnimationStart(nAnimationID, record->bFirstLoop != FALSE);
    record = GetAnimationDataByID(nAnimationID);
    if (record == nullptr) return;
    record->bFirstLoop = FALSE;
  }
  const int frame = record->nCurFrame;
  if (frame < record->nTotalFrame) {
    OnAnimationStep(record->nTotalFrame, frame, nAnimationID);
    record = GetAnimationDataByID(nAnimationID);
    // The new frame comes from the local copy, so a frame set inside the step hook is overwritten.
    if (record != nullptr) record->nCurFrame = frame + 1;
    return;
  }
  OnAnimationStop(nAnimationID);
  record = GetAnimationDataByID(nAnimationID);
  if (record == nullptr) return;
  if (record->bLoop) {
    // Later rounds begin at frame 1, so they skip frame 0 and the start hook.
    record->nCurFrame = 1;
  } else {
    RemoveAnimation(nAnimationID);
  }
}

// The pointer is valid until its record is removed. Adding records does not move it, since each
// one is allocated separately.
AnimationRecord* CUIAnimation::GetAnimationDataByID(int nAnimationID) {
  for (const std::unique_ptr<AnimationRecord>& record : m_arAnimations) {
    if (record->nAnimationID == nAnimationID) return record.get();
  }
  return nullptr;
}

}  // namespace uifw
