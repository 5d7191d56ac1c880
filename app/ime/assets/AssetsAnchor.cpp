// The library's content is the packaged word database (a compiled-in resource); this unit
// only gives the static library an object of its own.
namespace ime {
extern const int assetsAnchor = 0;
}
