// PoolableElement: the base of scene components that PoolsManager recycles.
//
// Subclasses put their hub subscriptions in Subscribe / Unsubscribe (run when the element is
// handed out / taken back) and their reset logic in OnRetrieved / OnReturned. Only subclasses
// are pooled, one pool per exact class.
#pragma once

#include "framework/Base.h"

namespace Torvane::Pool {

class PoolableElement : public Core::Base {
public:
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}
    /// After it was handed out and activated.
    virtual void OnRetrieved() {}
    /// Before it is deactivated and put back under its pool's holder.
    virtual void OnReturned() {}

protected:
    PoolableElement() = default;
};

} // namespace Torvane::Pool
