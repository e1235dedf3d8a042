// CDelegateBase and CUIEventSource: event handlers and the owned lists that invoke them.
#pragma once

#include <windows.h>

#include "uiframework/utils/ptr_array.h"

namespace uifw {

class CDelegateBase {
 public:
  CDelegateBase(LPVOID object, LPVOID fn) : m_pObject(object), m_pFn(fn) {}
  CDelegateBase(const CDelegateBase& src) = default;
  virtual ~CDelegateBase() = default;

  virtual CDelegateBase* Copy() const = 0;
  virtual bool Invoke(LPVOID param) = 0;

  bool Equals(const CDelegateBase& other) const {
    return m_pObject == other.m_pObject && m_pFn == other.m_pFn;
  }
  bool operator()(LPVOID param) { return Invoke(param); }

 protected:
  LPVOID GetTarget() const { return m_pObject; }
  LPVOID GetFunction() const { return m_pFn; }

 private:
  LPVOID m_pObject;
  LPVOID m_pFn;
};

class CUIEventSource {
 public:
  CUIEventSource() = default;
  CUIEventSource(const CUIEventSource&) = delete;
  CUIEventSource& operator=(const CUIEventSource&) = delete;
  ~CUIEventSource();

  explicit operator bool() const { return m_aDelegates.GetSize() > 0; }
  // Registers a copy unless an equal delegate is already there.
  void operator+=(const CDelegateBase& d);
  // Removes and deletes the first equal delegate.
  void operator-=(const CDelegateBase& d);
  // Invokes in registration order; false as soon as one delegate answers false.
  bool operator()(LPVOID param);

 private:
  CDelegateBase* At(int index) const { return static_cast<CDelegateBase*>(m_aDelegates[index]); }

  CUIPtrArray m_aDelegates;
};

}  // namespace uifw
