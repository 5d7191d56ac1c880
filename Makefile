# The two commands of the README. Both install what is missing first.
PRESET ?= dev
# Paths inside the checkout count as relative for ccache, so a fresh clone reuses the cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test lint check-asan package

run:
	scripts/install-deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)
	scripts/run-demo build/$(PRESET)

test:
	scripts/install-deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET)

# The checks of the code alone (also part of `test`): qmllint on every QML file, a clang parse
# of every C++ file, and the room order of app/README.md.
lint:
	scripts/install-deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET) -L lint

# Every test again under the address, leak and undefined-behaviour sanitizers: a build of its
# own (build/asan) that takes several times the dev build's time, so it is not part of `test`.
check-asan:
	scripts/install-deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

# A Debian package of the program from the release build (build/release/tavelo_*.deb).
package:
	scripts/install-deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	cd build/release && cpack -G DEB
