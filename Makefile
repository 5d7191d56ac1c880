# The two commands of the README. Both install what is missing first.
PRESET ?= dev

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
