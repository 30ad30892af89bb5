// Message tables: static arrays of (message, notification code, control id, handler), one per
// window class, searched in order by the framework's dispatch. A class with a table derives from
// MessageMapped<itself, its base> and declares only the function that gives its table.
#pragma once

#include <span>
#include <type_traits>
#include <variant>

#include "platform/afx_types.h"

struct IconHandle;
using HICON = const IconHandle*;
struct DropHandle;
using HDROP = DropHandle*;

// A handler member function in one of the shapes the framework calls, with how its arguments
// come out of wParam and lParam.
template <class T>
class MessageHandler {
 public:
  constexpr MessageHandler(void (T::*f)()) : m_fn(f) {}
  constexpr MessageHandler(void (T::*f)(UINT)) : m_fn(f) {}          // WM_TIMER: the timer id
  constexpr MessageHandler(void (T::*f)(UINT, LPARAM)) : m_fn(f) {}  // WM_SYSCOMMAND
  constexpr MessageHandler(void (T::*f)(HDROP)) : m_fn(f) {}         // WM_DROPFILES
  constexpr MessageHandler(HICON (T::*f)()) : m_fn(f) {}             // WM_QUERYDRAGICON

  LRESULT Call(T& self, WPARAM wParam, LPARAM lParam) const {
    return std::visit(
        [&](auto fn) -> LRESULT {
          using Fn = decltype(fn);
          if constexpr (std::is_same_v<Fn, void (T::*)()>) {
            (self.*fn)();
          } else if constexpr (std::is_same_v<Fn, void (T::*)(UINT)>) {
            (self.*fn)(static_cast<UINT>(wParam));
          } else if constexpr (std::is_same_v<Fn, void (T::*)(UINT, LPARAM)>) {
            (self.*fn)(static_cast<UINT>(wParam), lParam);
          } else if constexpr (std::is_same_v<Fn, void (T::*)(HDROP)>) {
            (self.*fn)(reinterpret_cast<HDROP>(wParam));
          } else {
            return reinterpret_cast<LRESULT>((self.*fn)());
          }
          return 0;
        },
        m_fn);
  }

 private:
  std::variant<void (T::*)(), void (T::*)(UINT), void (T::*)(UINT, LPARAM), void (T::*)(HDROP), HICON (T::*)()> m_fn;
};

// For WM_COMMAND the code and id must match the notification; other messages ignore them.
template <class T>
struct MessageEntry {
  UINT message;
  UINT code;
  int id;
  MessageHandler<T> handler;
};

template <class T>
using MessageMap = std::span<const MessageEntry<T>>;

// Runs the first matching entry's handler; false when no entry matches.
template <class T>
bool DispatchMessageMap(MessageMap<T> map, T& self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  for (const MessageEntry<T>& entry : map) {
    if (entry.message != message) continue;
    if (message == WM_COMMAND &&
        (HIWORD(wParam) != entry.code || LOWORD(wParam) != (static_cast<unsigned>(entry.id) & 0xFFFF)))
      continue;
    *result = entry.handler.Call(self, wParam, lParam);
    return true;
  }
  return false;
}

// The base of T, a window class (Base a CWnd class) or the application (Base CWinApp), that has a
// message table: a message goes to the first matching entry of T's table, and only when none
// matches to Base's handling. T declares its table as
//   static MessageMap<T> Messages();
// defined beside its handlers, where the table can name them (they may be private).
template <class T, class Base>
class MessageMapped : public Base {
 public:
  using Base::Base;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    return DispatchMessageMap<T>(T::Messages(), static_cast<T&>(*this), message, wParam, lParam, result) ||
           Base::OnWndMsg(message, wParam, lParam, result);
  }
};
