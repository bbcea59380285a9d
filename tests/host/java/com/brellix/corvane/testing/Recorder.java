package com.brellix.corvane.testing;

import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The test double's memory: every host method of the double calls {@link #enter} first, which
 * records the class path, the method name, its JNI signature (read from the method itself, so
 * it cannot drift from the Java declaration), the arguments and the calling thread. Tests set
 * answers by "Class.method" (simple class name) and can make a method throw.
 */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();
    private static final Map<Long, Thread> threads = new HashMap<>();
    private static final StackWalker walker =
            StackWalker.getInstance(StackWalker.Option.RETAIN_CLASS_REFERENCE);

    private Recorder() {}

    /** Records the caller's call; throws when the test asked this method to throw. */
    public static void enter(Object... args) {
        StackWalker.StackFrame frame = walker.walk(s -> s.skip(1).findFirst().orElseThrow());
        Class<?> cls = frame.getDeclaringClass();
        String key = cls.getSimpleName() + "." + frame.getMethodName();
        StringBuilder line = new StringBuilder();
        line.append(cls.getName().replace('.', '/')).append('\u001f')
            .append(frame.getMethodName()).append('\u001f')
            .append(signatureOf(cls, frame.getMethodName())).append('\u001f');
        Thread t = Thread.currentThread();
        line.append(t.getName()).append('#').append(t.getId());
        for (Object a : args) line.append('\u001f').append(text(a));
        boolean fail;
        synchronized (Recorder.class) {
            calls.add(line.toString());
            threads.put(t.getId(), t);
            fail = throwing.contains(key);
        }
        if (fail) throw new IllegalStateException("test double: " + key + " throws");
    }

    private static String text(Object a) {
        if (a == null) return "<null>";
        return String.valueOf(a);
    }

    private static String signatureOf(Class<?> cls, String name) {
        for (Method m : cls.getDeclaredMethods()) {
            if (!m.getName().equals(name)) continue;
            StringBuilder sig = new StringBuilder("(");
            for (Class<?> p : m.getParameterTypes()) sig.append(descriptor(p));
            return sig.append(')').append(descriptor(m.getReturnType())).toString();
        }
        return "?";
    }

    private static String descriptor(Class<?> c) {
        if (c.isArray()) return "[" + descriptor(c.getComponentType());
        if (c == void.class) return "V";
        if (c == boolean.class) return "Z";
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        if (c == float.class) return "F";
        if (c == double.class) return "D";
        if (c == byte.class) return "B";
        if (c == char.class) return "C";
        if (c == short.class) return "S";
        return "L" + c.getName().replace('.', '/') + ";";
    }

    // --- answers, read by the double ---------------------------------------------------------
    public static synchronized String answer(String key, String fallback) {
        return answers.containsKey(key) ? answers.get(key) : fallback;
    }
    public static String text(String key, String fallback) {
        String v = answer(key, fallback);
        return "<null>".equals(v) ? null : v;
    }
    public static boolean flag(String key, boolean fallback) {
        return Boolean.parseBoolean(answer(key, Boolean.toString(fallback)));
    }
    public static int number(String key, int fallback) {
        return Integer.parseInt(answer(key, Integer.toString(fallback)));
    }
    /** "a,b" gives {a, b}; "" an empty array; "<null>" null. */
    public static float[] floats(String key, String fallback) {
        String v = answer(key, fallback);
        if ("<null>".equals(v)) return null;
        if (v.isEmpty()) return new float[0];
        String[] parts = v.split(",");
        float[] out = new float[parts.length];
        for (int i = 0; i < parts.length; i++) out[i] = Float.parseFloat(parts[i]);
        return out;
    }

    // --- driven by the tests through JNI ----------------------------------------------------
    /** The value comes as standard UTF-8 bytes; null removes the answer. */
    public static synchronized void setAnswer(String key, byte[] value) {
        if (value == null) answers.remove(key);
        else answers.put(key, new String(value, java.nio.charset.StandardCharsets.UTF_8));
    }
    public static synchronized void setThrows(String key, boolean on) {
        if (on) throwing.add(key); else throwing.remove(key);
    }
    public static synchronized void reset() {
        calls.clear();
        answers.clear();
        throwing.clear();
        threads.clear();
    }
    /** Every call since the last take, each as unit-separated fields in standard UTF-8. */
    public static synchronized byte[][] takeCalls() {
        byte[][] out = new byte[calls.size()][];
        for (int i = 0; i < out.length; i++)
            out[i] = calls.get(i).getBytes(java.nio.charset.StandardCharsets.UTF_8);
        calls.clear();
        return out;
    }
    /** Recorded threads (other than the caller) that are still alive. */
    public static synchronized int aliveThreads() {
        int alive = 0;
        for (Thread t : threads.values())
            if (t != Thread.currentThread() && t.isAlive()) alive++;
        return alive;
    }
}
