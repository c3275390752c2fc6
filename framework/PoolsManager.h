// PoolsManager: one pool of recycled scene objects per element class.
//
// At start-up (Initialize, run by AutoLoader) every registered template whose root carries a
// PoolableElement becomes a template of the pool of that component's exact class. Asking for an
// element hands out an idle instance picked at random, or a new copy of a random template;
// returning it deactivates it under the pool's holder ("pool." plus the class's short name).
// Holders and every instance survive scene loads; pools grow on demand and never shrink.
//
//   Road& road = PoolsManager::RetrieveElement<Road>([&](Road& r) { r.SetPosition(at); });
//   PoolsManager::ReturnElement(road);
//
// Asking for, or returning, an element of a class without templates fails with
// std::out_of_range and changes nothing. Returning an element that is not handed out is logged
// as an error and ignored. Instances destroyed by others simply drop out of their pool.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/IAutoLoadable.h"
#include "framework/PoolableElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace Torvane::Pool {

class PoolsManager : public Core::IAutoLoadable {
public:
    /// Forgets any earlier pools and creates one per element class found among the templates.
    static void Initialize();

    /// Hands out an instance of exactly the class T, calling `preCreate` (may be empty) while it
    /// is still inactive, then activating it and running Subscribe and OnRetrieved.
    template <class T>
    static T& RetrieveElement(const std::function<void(T&)>& preCreate = {}) {
        static_assert(std::is_base_of_v<PoolableElement, T>, "pooled elements derive from PoolableElement");
        std::function<void(PoolableElement&)> call;
        if (preCreate) call = [&preCreate](PoolableElement& e) { preCreate(static_cast<T&>(e)); };
        return static_cast<T&>(Retrieve(typeid(T), call));
    }
    /// Takes an instance back into the pool of its own exact class.
    static void ReturnElement(PoolableElement& element);
    /// Takes back every handed-out instance of T.
    template <class T>
    static void ReturnElements() {
        ReturnAll(typeid(T));
    }
    /// The handed-out instances of T in the order they were handed out (valid this frame).
    template <class T>
    [[nodiscard]] static std::vector<T*> GetActiveElements() {
        std::vector<T*> out;
        for (PoolableElement* e : Active(typeid(T)))
            out.push_back(static_cast<T*>(e));
        return out;
    }
    /// Destroys every instance of T, handed out or idle (the templates and holder stay).
    template <class T>
    static void DestroyElements() {
        DestroyAll(typeid(T));
    }

private:
    class Pool {
    public:
        Pool(std::type_index type, std::string shortName);

        PoolableElement* GetFromInactiveElements();
        PoolableElement& Instantiate();
        void RetrieveElementActions(PoolableElement& element,
                                    const std::function<void(PoolableElement&)>& preCreate);
        void ReturnElementActions(PoolableElement& element);
        engine::Transform& Holder();

        std::type_index type;
        std::string shortName;
        std::vector<engine::TemplateRef> elementPrefabs;
        std::vector<engine::Ref<PoolableElement>> activeElements;
        std::vector<engine::Ref<PoolableElement>> inactiveElements;
        engine::Ref<engine::GameObject> holder;
    };

    static void CreatePools();
    static Pool& FindPool(std::type_index type);
    static PoolableElement& Retrieve(std::type_index type,
                                     const std::function<void(PoolableElement&)>& preCreate);
    static void ReturnAll(std::type_index type);
    static std::vector<PoolableElement*> Active(std::type_index type);
    static void DestroyAll(std::type_index type);

    static inline std::map<std::type_index, Pool> pools;
};

} // namespace Torvane::Pool
