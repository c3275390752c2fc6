/*
 * Recycles scene components through one pool per exact class, each with a holder object, its
 * templates, and lists of handed-out and idle elements. Initialize must run first, since it builds
 * the pools from the templates; asking for a class without a pool throws. Retrieve takes a random
 * idle element, or copies a template when none is idle, and moves it to the active list.
 * ReturnElement and ReturnAll run the return steps and move elements back to the idle list.
 */
#include "framework/PoolsManager.h"

#include <cxxabi.h> // class names for the holders

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace Torvane::Pool {
namespace {

std::string ClassName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

// "Gulfway::Road" -> "Road" (template arguments keep their own namespaces).
std::string ShortName(const std::string& full) {
    // Cutting at '<' keeps the search out of the arguments: for "A::Box<B::C>" the head is
    // "A::Box", "::" is at 1, and the result is "Box<B::C>".
    const std::string head = full.substr(0, full.find('<'));
    const std::size_t colon = head.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

} // namespace

// ------------------------------------------------------------------ one pool

PoolsManager::Pool::Pool(std::type_index type_, std::string shortName_)
    : type(type_)
    , shortName(std::move(shortName_)) {
    Holder();
}

engine::Transform& PoolsManager::Pool::Holder() {
    if (!holder) { // made with the pool; again only if something destroyed it
        engine::GameObject& go = engine::GameObject::Create("pool." + shortName);
        engine::DontDestroyOnLoad(go);
        holder = go;
    }
    return holder->GetTransform();
}

// Elements destroyed while idle are purged first, so the random pick lands on a live one; null
// tells Retrieve to build a new copy.
PoolableElement* PoolsManager::Pool::GetFromInactiveElements() {
    std::erase_if(inactiveElements, [](const engine::Ref<PoolableElement>& e) { return !e; });
    if (inactiveElements.empty()) return nullptr;
    const int at = engine::Random::Range(0, static_cast<int>(inactiveElements.size()));
    PoolableElement* element = inactiveElements[static_cast<std::size_t>(at)].Get();
    inactiveElements.erase(inactiveElements.begin() + at);
    return element;
}

// Needs at least one template, which CreatePools ensures by adding one right after it makes a
// pool.
PoolableElement& PoolsManager::Pool::Instantiate() {
    const engine::TemplateRef& source = elementPrefabs[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(elementPrefabs.size())))];
    engine::GameObject& copy = source->Instantiate();
    engine::DontDestroyOnLoad(copy);
    copy.SetName(source->Name());
    copy.GetTransform().SetParent(&Holder(), false);
    PoolableElement* element = nullptr;
    for (PoolableElement* e : copy.GetComponents<PoolableElement>()) {
        // The exact class is compared because GetComponents may also yield other subclasses on the
        // same object, and ReturnElement later finds the pool by that class.
        if (std::type_index(typeid(*e)) == type) {
            element = e;
            break;
        }
    }
    if (!element) {
        engine::DestroyImmediate(copy);
        throw std::logic_error("PoolsManager: the template \"" + source->Name() + "\" no longer carries a " +
                               shortName);
    }
    // A new copy starts inactive like a recycled one, so preCreate sees both in the same state.
    element->Deactivate();
    return *element;
}

void PoolsManager::Pool::RetrieveElementActions(PoolableElement& element,
                                                const std::function<void(PoolableElement&)>& preCreate) {
    // preCreate runs before activation and before the element counts as handed out. Listing it
    // ahead of Activate lets a ReturnElement call made from OnRetrieved be accepted.
    if (preCreate) preCreate(element);
    activeElements.emplace_back(element);
    element.Activate();
    element.Subscribe();
    element.OnRetrieved();
}

void PoolsManager::Pool::ReturnElementActions(PoolableElement& element) {
    // Unsubscribing comes first, so events raised by OnReturned no longer reach the element's own
    // handlers.
    element.Unsubscribe();
    element.OnReturned();
    element.Deactivate(); // also kills its registered sequences
    element.GetTransform().SetParent(&Holder(), false);
}

// ------------------------------------------------------------------ the manager

void PoolsManager::Initialize() {
    // Clearing also keeps a repeated call from adding every template to its pool a second time.
    pools.clear(); // holders of an earlier runtime are gone with it
    CreatePools();
}

void PoolsManager::CreatePools() {
    for (const engine::TemplateRef& source : engine::Resources::FindTemplatesWith<PoolableElement>("")) {
        const PoolableElement* found = nullptr;
        std::type_index type = typeid(void);
        source->Probe([&](engine::GameObject& root) {
            // Only the first poolable component found decides the pool; typeid of the object gives
            // its actual class, not the base.
            found = root.GetComponent<PoolableElement>();
            if (found) type = typeid(*found);
        });
        if (!found) continue;
        auto it = pools.find(type);
        // Templates with the same class share one pool, and Instantiate picks among them at
        // random.
        if (it == pools.end()) it = pools.emplace(type, Pool(type, ShortName(ClassName(type)))).first;
        it->second.elementPrefabs.push_back(source);
    }
}

PoolsManager::Pool& PoolsManager::FindPool(std::type_index type) {
    const auto it = pools.find(type);
    if (it == pools.end())
        throw std::out_of_range("PoolsManager: no pool for the element class " + ClassName(type) +
                                " (no template carries it)");
    return it->second;
}

PoolableElement& PoolsManager::Retrieve(std::type_index type,
                                        const std::function<void(PoolableElement&)>& preCreate) {
    Pool& pool = FindPool(type);
    PoolableElement* element = pool.GetFromInactiveElements();
    if (!element) element = &pool.Instantiate();
    pool.RetrieveElementActions(*element, preCreate);
    return *element;
}

void PoolsManager::ReturnElement(PoolableElement& element) {
    Pool& pool = FindPool(typeid(element));
    const engine::Ref<PoolableElement> ref(element);
    const auto it = std::find(pool.activeElements.begin(), pool.activeElements.end(), ref);
    // A second return of the same element ends here; otherwise it would sit in the idle list twice
    // and could be handed out to two users.
    if (it == pool.activeElements.end()) {
        engine::Debug::LogError("PoolsManager: \"" + element.Name() + "\" is not handed out by the " +
                                pool.shortName + " pool; the return was ignored");
        return;
    }
    pool.ReturnElementActions(element);
    // Found again: the return steps may have changed the list.
    std::erase(pool.activeElements, ref);
    // Listed as idle only after the return steps, so a Retrieve made from OnReturned cannot pick
    // this half-returned element.
    pool.inactiveElements.push_back(ref);
}

void PoolsManager::ReturnAll(std::type_index type) {
    Pool& pool = FindPool(type);
    std::vector<engine::Ref<PoolableElement>> returning;
    returning.swap(pool.activeElements); // elements handed out by the return steps stay out
    std::erase_if(returning, [](const engine::Ref<PoolableElement>& e) { return !e; });
    // Checked again because the return steps of one element may destroy a later one. Elements in
    // this batch are no longer active, so a ReturnElement call for one of them is logged and
    // ignored.
    for (const auto& e : returning)
        if (e) pool.ReturnElementActions(*e);
    // References that died during the loop may be added too; GetFromInactiveElements purges them
    // before picking.
    pool.inactiveElements.insert(pool.inactiveElements.end(), returning.begin(), returning.end());
}

// The result is a separate list, so the caller may return elements while walking it; the pointers
// own nothing.
std::vector<PoolableElement*> PoolsManager::Active(std::type_index type) {
    std::vector<PoolableElement*> out;
    for (const auto& e : FindPool(type).activeElements)
        if (PoolableElement* element = e.Get()) out.push_back(element);
    return out;
}

// The pool and its templates stay, so a later Retrieve finds no idle element and builds a new
// copy.
void PoolsManager::DestroyAll(std::type_index type) {
    Pool& pool = FindPool(type);
    for (auto* list : {&pool.activeElements, &pool.inactiveElements}) {
        for (const auto& e : *list)
            if (e) engine::Destroy(e->GetGameObject());
        list->clear();
    }
}

} // namespace Torvane::Pool
