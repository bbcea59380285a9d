package com.brellix.corvane.control;

/** Test double of the host's identifier service: only the entry point into the library. */
public final class IdManager {
    private IdManager() {}
    public static native String getModuleFunctionID(int id, String store);
}
