#pragma once
// Shortcuts for trying the game out: jump the kill count, watch it, start the first
// boss event, drop a left blade. Scene data binds them; no game code calls them.
#include "platform/core/behaviour.hpp"
#include "game/scene_names.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// Adds 50 kills in memory only, so a restart forgets the jump.
class NewBehaviourScript : public Behaviour {
    HG_BEHAVIOUR(NewBehaviourScript);
    void lkmcel();
    static void describe(Describe<Self>& d) { d.HANDLER(lkmcel); }
};

// Shows the whole-game kill count, every frame.
class NewBehaviourScript1 : public Behaviour {
    HG_BEHAVIOUR(NewBehaviourScript1);
    ObjectRef text;  // a UI text
    void onFrame(float dt) override;
    static void describe(Describe<Self>& d) { d.FIELD(text); }
};

// Starts the first boss event at once.
class NewBehaviourScript2 : public Behaviour {
    HG_BEHAVIOUR(NewBehaviourScript2);
    static constexpr NamedCall kStartFirstEvent{named::GameManagerEventController, "ScriptGamingEvents",
                                                "OnStart_1_Evenr"};
    void OnStart_1_Evenr() { call(kStartFirstEvent); }
    static void describe(Describe<Self>& d) { d.HANDLER(OnStart_1_Evenr).calls(kStartFirstEvent); }
};

// Drops a copy of the left blade where the template stands.
class NewBehaviourScript3 : public Behaviour {
    HG_BEHAVIOUR(NewBehaviourScript3);
    TemplateRef TowerLeft;
    void fkd();
    static void describe(Describe<Self>& d) { d.FIELD(TowerLeft).HANDLER(fkd); }
};

}  // namespace hg::game
