#pragma once

namespace solver {

class ElecCore;
struct ElecSolution;
class NodalSystem;

} // namespace solver
