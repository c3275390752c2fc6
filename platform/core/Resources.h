// Resources: the build's assets by path ("Enemy/000", "Obstacles/Cube"), process-wide.
//
// Content registers templates and other assets at start-up; the game loads them by path, by
// type, or asks for every template whose root carries a given component type. Order is the
// order of registration, which is what "in the order the loader returned them" means here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Template.h"

namespace engine {

class Resources {
public:
    /// Registers (or replaces) the asset at `path`.
    static void Register(std::string path, std::shared_ptr<const Asset> asset);

    /// The asset at `path` if it is a T; otherwise logs an error naming the path and returns null.
    template <class T>
    [[nodiscard]] static std::shared_ptr<const T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<const T>(Find(path, true));
    }
    /// As Load, without logging when it is missing.
    template <class T>
    [[nodiscard]] static std::shared_ptr<const T> TryLoad(std::string_view path) {
        return std::dynamic_pointer_cast<const T>(Find(path, false));
    }
    [[nodiscard]] static TemplateRef LoadTemplate(std::string_view path) { return Load<Template>(path); }

    /// Every asset of type T (or derived) whose path starts with `folder` ("" = all).
    template <class T>
    [[nodiscard]] static std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder = "") {
        std::vector<std::shared_ptr<const T>> out;
        for (const auto& e : Entries())
            if (e.path.starts_with(folder))
                if (auto t = std::dynamic_pointer_cast<const T>(e.asset)) out.push_back(std::move(t));
        return out;
    }

    /// Every registered template whose root carries a component of type C.
    template <class C>
    [[nodiscard]] static std::vector<TemplateRef> FindTemplatesWith(std::string_view folder = "") {
        std::vector<TemplateRef> out;
        for (auto& t : LoadAll<Template>(folder))
            if (t->Carries<C>()) out.push_back(t);
        return out;
    }

    [[nodiscard]] static bool Has(std::string_view path) { return Find(path, false) != nullptr; }
    static void Remove(std::string_view path);
    /// Forgets everything (tests).
    static void Clear();

private:
    struct Entry {
        std::string path;
        std::shared_ptr<const Asset> asset;
    };
    static std::vector<Entry>& Entries();
    static std::shared_ptr<const Asset> Find(std::string_view path, bool logMissing);
};

} // namespace engine
