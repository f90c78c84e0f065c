#pragma once
// Reads a scene file (JSON with comments, see docs/scene-format.md) into the
// scene in three steps, so that nothing half-loaded ever runs:
//   stage()   parses and checks everything and builds the objects aside; a bad
//             name or value throws LoadError naming file, place and name, and
//             leaves the running scene as it was
//   commit()  the staged objects join the scene (the engine clears the old one first)
//   create()  creation steps of the new objects, in file order
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads.hpp"
#include "platform/core/registry.hpp"

namespace hg {

class Engine;
class Scene;
class GameObject;

class SceneLoader {
public:
    SceneLoader(Engine& engine, Scene& scene);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    void stage(const std::string& text, const std::string& source);
    void commit();
    void create();

private:
    struct Pending;
    struct Staged;
    class Names;

    void collect(const Json& root, const std::filesystem::path& file, bool fragment);
    AdSettings readAdSettings(const Json& j, const std::string& file) const;
    void build();
    GameObject& buildObject(const Json& entry, const std::string& where, const std::string& file, GameObject* parent,
                            bool asTemplate);
    void buildChildren(const Json& children, const std::string& where, const std::string& file, GameObject& parent,
                       bool asTemplate);
    void readParts(GameObject& o, const Json& entry, const std::string& where);
    void addBehaviours(GameObject& o, const Json& behaviours, const std::string& where, const std::string& file);
    void decodeFields(Names& names);
    void checkCalls(Names& names) const;
    void applyStatics(Names& names);
    void restoreStatics();
    [[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) const;

    Engine& engine_;
    Scene& scene_;
    std::vector<Pending> pending_;  // object entries in file order, templates after objects
    std::vector<Staged> staged_;    // behaviours waiting for their field values
    std::vector<std::pair<std::string, Json>> statics_;     // class.field -> value, with file
    std::vector<std::pair<const StaticInfo*, Json>> saved_;  // statics as they were before the load
    std::vector<std::string> staticFiles_;
    std::string exposed_;
    std::optional<AdSettings> ads_;
    std::vector<GameObject*> roots_;
    bool staged_ok_ = false;
};

}  // namespace hg
