// The Java desktop host's start program: it creates the JVM through the invocation API on a
// thread of its own while the main thread starts the display through the library (SDL's
// video subsystem and GL driver, the longest part of the first window's start), then runs the
// host's launcher class there as the java program would. Its command line is java's:
//   numbrook-host-start JAVA [JVM OPTIONS...] MAIN_CLASS [ARGUMENTS...]
// -cp takes the next word; every other option goes to the JVM as it is. Without a JVM
// library beside JAVA it runs JAVA itself with the same command line.
// Depends on jni.h only: the JVM library and libnumbrook.so are opened at run time, the
// library by the path the JVM loads it from, so both are the same loaded library.
#include <jni.h>

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The JVM's thread runs the game (the engine thread): a native main thread's stack.
const size_t kJvmThreadStack = 8u << 20;

struct Launch {
    std::string java;
    std::string libjvm;
    std::vector<std::string> options; // as JavaVMOption strings
    std::string mainClass;            // with slashes
    std::vector<std::string> args;
    std::string library; // libnumbrook.so in -Djava.library.path; empty: none named
    bool headless = false;
    int exitCode = 1;
};

bool parse(int argc, char** argv, Launch& l) {
    if (argc < 3) return false;
    l.java = argv[1];
    int i = 2;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string option = argv[i];
        if (option == "-cp" || option == "-classpath" || option == "--class-path") {
            if (++i >= argc) return false;
            l.options.push_back(std::string("-Djava.class.path=") + argv[i]);
            continue;
        }
        const char* const kLibraryPath = "-Djava.library.path=";
        if (option.rfind(kLibraryPath, 0) == 0) l.library = option.substr(std::strlen(kLibraryPath)) + "/libnumbrook.so";
        l.options.push_back(option);
    }
    if (i >= argc) return false;
    std::string command = argv[i]; // the java program's sun.java.command (AWT names windows by it)
    l.mainClass = argv[i];
    for (char& c : l.mainClass)
        if (c == '.') c = '/';
    for (++i; i < argc; ++i) {
        l.args.push_back(argv[i]);
        l.headless = l.headless || l.args.back() == "--headless";
        command += ' ';
        command += argv[i];
    }
    l.options.push_back("-Dsun.java.command=" + command);
    return true;
}

// The JVM library of the Java runtime that JAVA belongs to (JAVA's links followed).
std::string jvmLibraryOf(const std::string& java) {
    char* real = realpath(java.c_str(), nullptr);
    if (!real) return "";
    std::string dir = real;
    std::free(real);
    dir.erase(dir.find_last_of('/'));
    const std::string lib = dir + "/../lib/server/libjvm.so";
    return access(lib.c_str(), R_OK) == 0 ? lib : "";
}

// The arguments as java passes them: String objects decoded in the platform's encoding.
jobjectArray javaArguments(JNIEnv* env, const std::vector<std::string>& args) {
    jclass string = env->FindClass("java/lang/String");
    jmethodID fromBytes = string ? env->GetMethodID(string, "<init>", "([B)V") : nullptr;
    if (!fromBytes) return nullptr;
    jobjectArray array = env->NewObjectArray(jsize(args.size()), string, nullptr);
    for (size_t i = 0; array && i < args.size(); ++i) {
        jbyteArray bytes = env->NewByteArray(jsize(args[i].size()));
        if (!bytes) return nullptr;
        env->SetByteArrayRegion(bytes, 0, jsize(args[i].size()), reinterpret_cast<const jbyte*>(args[i].data()));
        jobject word = env->NewObject(string, fromBytes, bytes);
        if (!word) return nullptr;
        env->SetObjectArrayElement(array, jsize(i), word);
        env->DeleteLocalRef(word);
        env->DeleteLocalRef(bytes);
    }
    return array;
}

void* runJvm(void* data) {
    Launch& l = *static_cast<Launch*>(data);
    void* jvm = dlopen(l.libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
    using CreateJavaVM = jint(JNICALL*)(JavaVM**, void**, void*);
    auto create = jvm ? reinterpret_cast<CreateJavaVM>(dlsym(jvm, "JNI_CreateJavaVM")) : nullptr;
    if (!create) {
        std::fprintf(stderr, "numbrook: cannot load the Java VM %s: %s\n", l.libjvm.c_str(), dlerror());
        return nullptr;
    }
    std::vector<JavaVMOption> options;
    for (std::string& o : l.options) options.push_back(JavaVMOption{&o[0], nullptr});
    JavaVMInitArgs init;
    init.version = JNI_VERSION_10;
    init.nOptions = jint(options.size());
    init.options = options.data();
    init.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
        std::fprintf(stderr, "numbrook: the Java VM could not be started\n");
        return nullptr;
    }
    jclass main = env->FindClass(l.mainClass.c_str());
    jmethodID entry = main ? env->GetStaticMethodID(main, "main", "([Ljava/lang/String;)V") : nullptr;
    jobjectArray args = entry ? javaArguments(env, l.args) : nullptr;
    if (args) env->CallStaticVoidMethod(main, entry, args);
    // As java does: an exception out of main is reported and fails the run; then the JVM
    // ends once its other (non-daemon) threads have.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
    } else if (args) {
        l.exitCode = 0;
    }
    vm->DetachCurrentThread();
    vm->DestroyJavaVM();
    return nullptr;
}

void prepareDisplay(const Launch& l) {
    const char* display = std::getenv("DISPLAY");
    if (l.headless || !display || !display[0] || l.library.empty()) return;
    // NOTE: RTLD_LAZY, as the JVM opens it: its later load finds this one and only runs
    // JNI_OnLoad. A library that is missing is the JVM's to report.
    void* library = dlopen(l.library.c_str(), RTLD_LAZY);
    using Prepare = void (*)();
    auto prepare = library ? reinterpret_cast<Prepare>(dlsym(library, "zoDesktopPrepareDisplay")) : nullptr;
    if (prepare) prepare();
}

} // namespace

int main(int argc, char** argv) {
    Launch l;
    if (!parse(argc, argv, l)) {
        std::fprintf(stderr, "usage: %s JAVA [JVM OPTIONS...] MAIN_CLASS [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    l.libjvm = jvmLibraryOf(l.java);
    if (l.libjvm.empty()) {
        execv(argv[1], argv + 1);
        std::fprintf(stderr, "numbrook: cannot run %s: %s\n", argv[1], std::strerror(errno));
        return 127;
    }
    // NOTE: before any thread starts. The JVM takes the environment's locale while it starts,
    // and SDL's display start sets it for a moment and back; set here first, both leave it so.
    std::setlocale(LC_ALL, "");
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kJvmThreadStack);
    pthread_t thread;
    const int failed = pthread_create(&thread, &attr, runJvm, &l);
    pthread_attr_destroy(&attr);
    if (failed) {
        std::fprintf(stderr, "numbrook: cannot start the JVM's thread: %s\n", std::strerror(failed));
        return 1;
    }
    prepareDisplay(l);
    pthread_join(thread, nullptr);
    return l.exitCode;
}
