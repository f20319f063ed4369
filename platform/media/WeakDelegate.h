#pragma once
#include <QObject>
#include <QPointer>

namespace platform {

// Holds a delegate without owning it. When the delegate is also a QObject its
// destruction is noticed, so a screen that went away is never called back;
// a plain delegate must clear itself before it dies.
template <typename T>
class WeakDelegate {
public:
    void set(T* delegate)
    {
        m_delegate = delegate;
        m_guard = dynamic_cast<QObject*>(delegate);
        m_guarded = !m_guard.isNull();
    }
    T* get() const
    {
        if (!m_delegate || (m_guarded && m_guard.isNull()))
            return nullptr;
        return m_delegate;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_delegate = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};

} // namespace platform
