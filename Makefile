# The two commands of the README. Both install what is missing first.
PRESET ?= dev
# Paths inside the checkout count as relative for ccache, so a fresh clone reuses the cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test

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
