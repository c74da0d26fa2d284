# make run: install what is missing, build, start the program.
# make test: install what is missing, build, run every test (the package's among them).
# make package: install what is missing, build, pack build/veskaro_<version>_amd64.deb.
BUILD ?= build

.PHONY: deps build run test package bench format

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)

run: build
	$(BUILD)/bin/veskaro

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

package: build
	cd $(BUILD) && cpack

bench: build
	$(BUILD)/bin/veskaro_bench

format:
	cmake --build $(BUILD) --target format
