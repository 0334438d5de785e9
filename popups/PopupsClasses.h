#pragma once

namespace popups {

// The popups layer's class list: enters its classes into the class registry
// and offers the prompt service's network check to the model's social
// sign-in hook. Called once at start-up, after the lists of the layers below;
// later calls do nothing new.
void registerPopupsClasses();

} // namespace popups
