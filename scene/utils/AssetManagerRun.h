#pragma once

// The state that the steps of one queue run, one entry in processing and one
// raw load share. Only the asset manager's own sources include this.
#include "platform/lang/Function.h"
#include "platform/net/Forward.h"
#include "scene/utils/AssetManager.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scene::utils {

struct AssetManager::Run {
    ProgressCallback onProgress;
    // Atlas and font descriptions held back for the end of the run.
    std::vector<platform::lang::XMLPtr> xmls;
    // The queue length when the run started.
    int numElements = 0;
    // The progress reached by completed entries.
    double currentRatio = 0;
    // False once the run has finished or was purged: nothing of it acts after.
    bool live = true;
};

struct AssetManager::Entry {
    std::string name;
    platform::lang::Value rawAsset;
    std::shared_ptr<textures::TextureOptions> options;
    RunPtr run;
    bool canceled = false;
    // Set when the entry has moved the run on; it never does so twice.
    bool completed = false;
    // When the entry first found the GPU context lost (runtime milliseconds).
    std::optional<double> contextLostSince;
    platform::lang::FunctionPtr cancelListener;
};

struct AssetManager::RawLoad {
    platform::lang::Value rawAsset;
    ProgressCallback onProgress;
    CompleteCallback onComplete;
    std::string url;
    std::optional<std::string> extension;
    // The manager owns the load while its download runs; the loaders' listeners
    // reach it weakly, so a manager let go takes its downloads with it.
    platform::net::URLLoaderPtr urlLoader;
    std::vector<std::pair<const char*, platform::lang::FunctionPtr>> listeners;
    platform::net::LoaderPtr imageLoader;
    bool completed = false;

    void removeListeners();
    // No more events from either loader; what they hold is let go.
    void cancel();
};

} // namespace scene::utils
