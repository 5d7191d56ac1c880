// Placeholder so that the library has a translation unit while the rooms fill in.
namespace tavelo { int appAbiVersion() { return 1; } }
