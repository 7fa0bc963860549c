#pragma once

// The root of the framework's classes and their run-time class information:
// a class that declares DECLARE_DYNAMIC(Class) and defines
// IMPLEMENT_DYNAMIC(Class, Base) answers GetRuntimeClass() with its own name
// and its base's record. Free of Qt.

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
};

class CObject {
  public:
    static const CRuntimeClass classCObject;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
};

// clang-format off
#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

// Leaves the class body in public access.
#define DECLARE_DYNAMIC(theClass)                                  \
  public:                                                          \
    static const CRuntimeClass class##theClass;                    \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(theClass, baseClass)                     \
    const CRuntimeClass theClass::class##theClass = {              \
        #theClass, RUNTIME_CLASS(baseClass)};                      \
    const CRuntimeClass* theClass::GetRuntimeClass() const {       \
        return RUNTIME_CLASS(theClass);                            \
    }
// clang-format on
