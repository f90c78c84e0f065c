#pragma once
// How the game builds a family of like classes (the enemies, the damage values, the
// spawners; next the jumping, shooting and exploding zombies, the bosses and the
// upgrades). One pattern for all:
//
//  - A base class holds everything the members share: fields, hooks, routines, and
//    a constructor taking the member's row.
//  - A member is a class of its own, named as scene data names it, that derives
//    from FamilyMember<Itself, Base> and holds one compile-time row, `kRow`: the
//    names scene data uses for its fields and handlers, its stored key, its calls,
//    and member pointers to anything it owns itself (its class-wide values). Then
//    it adds only what it does differently:
//
//      class ArmoredThirdZombie final : public FamilyMember<ArmoredThirdZombie, EnemyProtocol> {
//          HG_BEHAVIOUR(ArmoredThirdZombie);
//          static constexpr EnemyRow kRow{...};
//      };
//
//    and one line in its folder's registration list.
//  - The base describes a member from its row (`describeRow`), with the helpers
//    below: the five values of a per-level quantity are one array field described
//    under the row's name followed by 0 to 4, and the four level handlers are one
//    member template registered under the row's four names. Nothing is written
//    five or four times by hand.
//  - Tables of checks inside a base (the defences' bites) are rows of names and
//    member pointers the same way.
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/registry.hpp"

namespace hg::game {

// A per-level quantity: [0] the value in force, [1] to [4] those of levels 1 to 4.
template <class V>
using PerLevel = std::array<V, 5>;

// The names of the four level handlers, levels 1 to 4 (spelled as scene data spells them).
using LevelHandlerNames = std::array<const char*, 4>;

// A member of the family `Base`: built with its row and described from it.
template <class D, class Base>
class FamilyMember : public Base {
public:
    FamilyMember() : Base(D::kRow) {}
    static void describe(Describe<D>& d) { Base::describeRow(d, D::kRow); }
};

// The five values of `values`, under `name` followed by the digits 0 to 4.
// Each holds numbers within `range`, when one is given.
template <class D, class B, class V>
void describeLevels(Describe<D>& d, const char* name, PerLevel<V> B::*values, std::optional<Range> range = {}) {
    for (std::size_t i = 0; i < 5; ++i) {
        d.element(name + std::to_string(i), static_cast<PerLevel<V> D::*>(values), i);
        if (range) d.within(range->lo, range->hi);
    }
}

// The shortest wait a repeating routine may be given: at least a physics step, so a
// spawner or a gun never acts every frame, and at most an hour.
inline constexpr Range kIntervalRange{0.02, 3600.0};
// The most objects one call may make at once (a burst of coins, a row of zombies to
// keep): a frame makes them all, so the count is what one frame can afford.
inline constexpr double kMaxBurst = 100.0;
// A price is never negative: a purchase takes it from what the player holds.
inline constexpr Range kPriceRange{0.0, 2147483647.0};

// The four level handlers: `names[L - 1]` calls `B::onLevel<L>`.
template <class D, class B>
void describeLevelHandlers(Describe<D>& d, const LevelHandlerNames& names) {
    [&]<std::size_t... L>(std::index_sequence<L...>) {
        (d.handler(names[L], static_cast<void (D::*)()>(&B::template onLevel<static_cast<int>(L) + 1>)), ...);
    }(std::make_index_sequence<4>{});
}

}  // namespace hg::game

// A field a behaviour inherits from a shared base, registered under its own member
// name. The registry's FIELD takes members of the described class only: the cast
// turns the base's member pointer into one of `Self`, which must name the class
// being described.
#define INHERITED_FIELD(member) field(#member, static_cast<decltype(Self::member) Self::*>(&Self::member))

// A class-wide value's own name, then a pointer to it: how a row names what a member owns.
#define CLASS_WIDE(member) #member, &member
