// CUIAnimation: timer-driven frame animations that a control mixes in as a second base.
#pragma once

#include <memory>
#include <vector>

#include "uiframework/control/control.h"

namespace uifw {

class IUIAnimation {
 public:
  virtual ~IUIAnimation() = default;
  virtual BOOL StartAnimation(int nElapse, int nTotalFrame, int nAnimationID = 0,
                              bool bLoop = false) = 0;
  virtual void StopAnimation(int nAnimationID = 0) = 0;
  virtual BOOL IsAnimationRunning(int nAnimationID) = 0;
  virtual int GetCurrentFrame(int nAnimationID = 0) = 0;
  virtual BOOL SetCurrentFrame(int nFrame, int nAnimationID = 0) = 0;
  virtual void OnAnimationStep(int nTotalFrame, int nCurFrame, int nAnimationID) = 0;
  virtual void OnAnimationStart(int nAnimationID, bool bFirstLoop) = 0;
  virtual void OnAnimationStop(int nAnimationID) = 0;
  virtual void OnAnimationElapse(int nAnimationID) = 0;
};

// One running animation; its id is also the id of the owner's control timer.
struct AnimationRecord {
  int nAnimationID = 0;
  int nElapse = 0;
  int nTotalFrame = 0;
  int nCurFrame = 0;
  bool bLoop = false;
  BOOL bFirstLoop = TRUE;
};

class CUIAnimation : public IUIAnimation {
 public:
  CUIAnimation();
  // Frees the records; timers are left to the owner's paint manager, which drops them with the
  // owner.
  ~CUIAnimation() override;
  CUIAnimation(const CUIAnimation&) = delete;
  CUIAnimation& operator=(const CUIAnimation&) = delete;

  void Attach(CControlUI* pOwner);

  BOOL StartAnimation(int nElapse, int nTotalFrame, int nAnimationID = 0,
                      bool bLoop = false) override;
  void StopAnimation(int nAnimationID = 0) override;
  BOOL IsAnimationRunning(int nAnimationID) override;
  int GetCurrentFrame(int nAnimationID = 0) override;
  BOOL SetCurrentFrame(int nFrame, int nAnimationID = 0) override;
  void OnAnimationStep(int nTotalFrame, int nCurFrame, int nAnimationID) override;
  void OnAnimationStart(int nAnimationID, bool bFirstLoop) override;
  void OnAnimationStop(int nAnimationID) override;
  // One timer tick: advances the animation of that id by one frame.
  void OnAnimationElapse(int nAnimationID) override;

 protected:
  AnimationRecord* GetAnimationDataByID(int nAnimationID);
  // Kills the owner's timer of the record's id and frees the record.
  void RemoveAnimation(int nAnimationID);

  CControlUI* m_pControl = nullptr;
  // Running animations in start order.
  std::vector<std::unique_ptr<AnimationRecord>> m_arAnimations;
};

}  // namespace uifw
