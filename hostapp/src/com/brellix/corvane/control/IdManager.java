package com.brellix.corvane.control;

/**
 * The provider identifiers the library is configured with. The desktop has no provider to
 * hand them to; the entry point is here for a host that has.
 */
public final class IdManager {
    private IdManager() {}

    public static native String getModuleFunctionID(int id, String store);
}
