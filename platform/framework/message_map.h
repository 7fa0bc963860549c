#pragma once

// Message tables: each class with DECLARE_MESSAGE_MAP() lists, between
// BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(), the messages and
// control notifications it handles. A message looks for its row in the most
// derived class first, then in each base; with none it goes to default
// processing. Free of Qt.
//
// Handlers have these forms:
//   ON_WM_PAINT()              void OnPaint()
//   ON_WM_TIMER()              void OnTimer(UINT_PTR id)
//   ON_WM_KEYDOWN()            void OnKeyDown(UINT key, UINT repeat, UINT flags)
//   ON_WM_QUERYDRAGICON()      HCURSOR OnQueryDragIcon()
//   ON_COMMAND(id, handler)    void handler()
//   ON_BN_CLICKED(id, handler) void handler()
//   ON_NOTIFY(code, id, handler) void handler(NMHDR* notification, LRESULT* result)
//   ON_MESSAGE(message, handler) LRESULT handler(WPARAM, LPARAM)

#include <type_traits>

#include "platform/api/win_types.h"
#include "platform/framework/object.h"

class CCmdTarget;

// A row: the message and, for WM_COMMAND and WM_NOTIFY, the notification
// code and the identifier of the control it comes from.
struct MessageMapEntry {
    UINT message;
    UINT code;
    UINT id;
    LRESULT (*handler)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
    const MessageMap* (*baseMap)();
    // Ends with a row without handler.
    const MessageMapEntry* entries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

  public:
    // Runs the handler of a command or button click; FALSE when there is none.
    virtual BOOL OnCmdMsg(UINT id, UINT code);

  protected:
    // nullptr when neither the class nor a base has a row for it.
    const MessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;

    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                              \
  protected:                                               \
    static const MessageMap* GetThisMessageMap();          \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)             \
    const MessageMap* theClass::GetMessageMap() const {    \
        return GetThisMessageMap();                        \
    }                                                      \
    const MessageMap* theClass::GetThisMessageMap() {      \
        using ThisClass = theClass;                        \
        using TheBaseClass = baseClass;                    \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                          \
            {0, 0, 0, nullptr}};                                                   \
        static_assert(std::is_base_of<TheBaseClass, ThisClass>::value,             \
                      "a message table names the class's own base");               \
        static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                               \
    }

#define ON_WM_PAINT()                                                              \
    {WM_PAINT, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {           \
        static_cast<ThisClass*>(target)->OnPaint();                                \
        return 0;                                                                  \
    }},

#define ON_WM_TIMER()                                                              \
    {WM_TIMER, 0, 0, [](CCmdTarget* target, WPARAM wParam, LPARAM) -> LRESULT {    \
        static_cast<ThisClass*>(target)->OnTimer(static_cast<UINT_PTR>(wParam));   \
        return 0;                                                                  \
    }},

#define ON_WM_KEYDOWN()                                                            \
    {WM_KEYDOWN, 0, 0, [](CCmdTarget* target, WPARAM wParam, LPARAM lParam) -> LRESULT { \
        const auto keyData = static_cast<std::uintptr_t>(lParam);                  \
        static_cast<ThisClass*>(target)->OnKeyDown(static_cast<UINT>(wParam),      \
                                                   LOWORD(keyData), HIWORD(keyData)); \
        return 0;                                                                  \
    }},

#define ON_WM_QUERYDRAGICON()                                                      \
    {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {   \
        return reinterpret_cast<LRESULT>(                                          \
            static_cast<ThisClass*>(target)->OnQueryDragIcon());                   \
    }},

#define ON_COMMAND(id, memberFunction)                                             \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id),                                \
     [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {                           \
        (static_cast<ThisClass*>(target)->*(memberFunction))();                    \
        return 0;                                                                  \
    }},

#define ON_BN_CLICKED(id, memberFunction) ON_COMMAND(id, memberFunction)

#define ON_NOTIFY(notificationCode, id, memberFunction)                            \
    {WM_NOTIFY, static_cast<UINT>(notificationCode), static_cast<UINT>(id),        \
     [](CCmdTarget* target, WPARAM, LPARAM lParam) -> LRESULT {                    \
        LRESULT result = 0;                                                        \
        (static_cast<ThisClass*>(target)->*(memberFunction))(                      \
            reinterpret_cast<NMHDR*>(lParam), &result);                            \
        return result;                                                             \
    }},

#define ON_MESSAGE(message, memberFunction)                                        \
    {message, 0, 0, [](CCmdTarget* target, WPARAM wParam, LPARAM lParam) -> LRESULT { \
        return (static_cast<ThisClass*>(target)->*(memberFunction))(wParam, lParam); \
    }},
// clang-format on
