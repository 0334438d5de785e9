#pragma once

namespace circuit {

class ElecCore;
struct ElecSolution;
class NodalSystem;

} // namespace circuit
