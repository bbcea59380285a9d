// ZoGlobalFun: process-wide flags of the framework (the global states) and the current
// tracking layer.
// Depends on: nothing but the engine's file utilities (state 1).
#pragma once

class ZwTrackLayerInterface; // the widget kit's tracking layer; only its pointer is kept here

enum EZoGlobalState : int {
    kZoGlobalStateNoSettingsFile = 1,    // read only: "zoGame.dat" does not exist yet
    kZoGlobalStateActivityIndicator = 2, // the host's activity indicator is shown
    kZoGlobalState3 = 3,                 // cleared at start-up
    kZoGlobalStateLanguageImages = 4,    // the image search tries the language folder
};

class ZoGlobalFun {
public:
    // States 2 to 4 are stored; any other state writes nothing.
    static void setGlobalState(EZoGlobalState state, bool on);
    // Any state other than 1 to 4 reads false.
    static bool getGlobalState(EZoGlobalState state);

    // Not owned; null clears it.
    static void setCurrentTrackLayer(ZwTrackLayerInterface* layer) { _pCurrentTrackLayer = layer; }
    static ZwTrackLayerInterface* getCurrentTrackLayer() { return _pCurrentTrackLayer; }

private:
    static int _nGlobalStates; // bit 0 = state 2, bit 1 = state 3, bit 2 = state 4
    static ZwTrackLayerInterface* _pCurrentTrackLayer;
};
