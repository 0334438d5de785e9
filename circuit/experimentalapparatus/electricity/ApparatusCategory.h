#pragma once

namespace circuit::experimentalapparatus::electricity {

// The four terminal kinds that apparatus kinds take as their `category`.
class ApparatusCategory {
  public:
    static constexpr const char* isConductor = "conductor";
    static constexpr const char* isPower = "power";
    static constexpr const char* isWorker = "worker";
    static constexpr const char* isWorkerPower = "workerPower";
};

} // namespace circuit::experimentalapparatus::electricity
