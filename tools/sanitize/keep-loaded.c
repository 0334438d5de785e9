/* Preloaded into sanitised test runs. Libraries loaded at run time (the GL
 * driver behind the window's GL context) are unloaded when the last window
 * closes; what they allocated and still named from their own globals then
 * looks leaked at exit, with no module left to name it by, so no suppression
 * can match it. Keeping every library mapped leaves such blocks reachable, as
 * they are in an ordinary run. Nothing of ours is ever unloaded, so none of
 * our leaks hides behind this. */
int dlclose(void *handle) {
    (void)handle;
    return 0;
}
