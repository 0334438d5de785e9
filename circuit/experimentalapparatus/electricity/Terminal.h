#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "scene/display/Forward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace circuit::experimentalapparatus::electricity {

// One terminal of an apparatus or one end of a wire: it belongs to its body,
// points at the sprite that marks it, lists the terminals of its group and
// carries the node potential the solver writes.
//
// Ownership: the body owns the terminal; `body`, the post sprite and the group
// list only point. A list may name a terminal that does not name it back (a
// gate's hub lists the gate's terminals, which do not know the hub), so each
// terminal also records who lists it. Every change of a list goes through
// addPartner, removePartner or clearPartners, which keep that record; a terminal
// that dies takes itself out of every list naming it and out of the records of
// those it named, so no list ever holds a dead terminal, whatever the order
// apparatus, parts and wires die in.
class Terminal {
  public:
    Terminal(BASEElectricity* bodyer, const scene::display::DisplayObjectPtr& bindPoster,
             std::optional<std::string> namestr);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    BASEElectricity* body = nullptr;
    scene::display::DisplayObjectPtr binPoster() const { return mBinPoster.lock(); }
    // The terminals joined here, in order; read-only: change it through the
    // operations below.
    const std::vector<Terminal*>& friendPostersArr = mPartners;
    std::optional<std::string> name;
    std::optional<std::string> body_name;
    bool isConductor = false;
    double Un = 0;
    // The node the solver last gave this terminal in a group's node list; the
    // solver checks it against that list before use.
    int32_t solverNode = -1;

    // Whether a binding plays the connection sound (as it does for a wire past
    // its first 100 ms) or binds silently.
    enum class Chime { Sounds, Silent };
    // A wire end dropped: binds to the nearest terminal of another apparatus
    // within reach; true when it did.
    bool nearToBinding(Chime chime = Chime::Sounds);
    // A terminal of another apparatus lies within reach of this wire end, so a
    // drop here binds or is refused; an unbound end here would look connected.
    bool inReachOfTerminal() const;
    // A wire end picked up: leaves its group, which keeps its other members.
    void breakBinding();
    // The body leaves the bench: every partner forgets this terminal, and the
    // wire ends on an apparatus's post come free of one another too.
    void clear_friend();
    // The body moved: the wire ends bound here follow.
    void bindingFllowIng();
    void bindingMultiPosters(const std::vector<Terminal*>& arr);

    // The one place lists change. Each keeps `partner`'s record of who lists it.
    void addPartner(Terminal& partner);
    // Takes out the first entry of `partner`; false when there is none.
    bool removePartner(Terminal& partner);
    void clearPartners();
    // Joins two terminals both ways.
    static void link(Terminal& a, Terminal& b);

    static constexpr double connectMinDistanceNumber = 100;

  private:
    struct Reach {
        BASEElectricity* apparatus;
        Terminal* terminal;
    };
    // The nearest terminal within reach of this wire end, below the wire on the bench.
    std::optional<Reach> nearestInReach() const;
    bool tryBindTo(BASEElectricity* coner, Terminal* bind, Chime chime);
    // Takes this terminal out of a partner's list; a wire end left alone shows again.
    void leave(Terminal& partner);
    // Leaves the whole group both ways; a wire end then lies free.
    void leaveEveryPartner();
    // A partner left this terminal's list: a wire end shows again, and one left
    // with no partner tells its wire it is free.
    void partnerGone();

    std::weak_ptr<scene::display::DisplayObject> mBinPoster;
    std::vector<Terminal*> mPartners;
    // Every terminal whose list names this one, once per entry naming it.
    std::vector<Terminal*> mListedBy;
    // The partners a drag step walks, kept between steps so a step allocates nothing.
    std::vector<Terminal*> mFollowing;
};

} // namespace circuit::experimentalapparatus::electricity
