# Front door for the CMake build. CMake stays the build system; these targets
# are the short commands the README promises.
PRESET ?= release
BUILD  := build/$(PRESET)
DEMO   := demo
PREFIX ?= /usr/local

.PHONY: all build tools demo test sanitize clean install package picture

all: build

build:
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

# Only what the programs need to run: the two programs and the shipped
# data, not the test suite.
tools:
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) --target woundmap twinfold woundmap_data man_pages package_changelog

# Makes the damaged variants of the sample skin in a scratch folder, as a
# user would in their skin folder; woundmap finds woundmap.pak beside itself.
demo: tools
	rm -rf $(DEMO) && mkdir -p $(DEMO)
	cp $(BUILD)/data/head_sample.tga $(BUILD)/data/body_sample.tga $(BUILD)/data/legs_sample.tga $(DEMO)/
	cd $(DEMO) && ../$(BUILD)/bin/woundmap -Suffix sample -Model thug </dev/null
	@echo "The six damaged skins are in $(DEMO)/"

# The programs, templates, sample skin, manual pages and README under
# $(PREFIX) (DESTDIR is honoured too).
install: tools
	cmake --install $(BUILD) --prefix $(PREFIX)

# The README's picture: woundmap -Preview drawn from the demo's own files.
picture: demo
	cd $(DEMO) && ../$(BUILD)/bin/woundmap -Suffix sample -Model thug -Preview -Replace </dev/null
	cp $(DEMO)/sample_preview.png doc/woundmap-sample.png

# The Debian package and the .tar.gz, in $(BUILD)/.
package: tools
	cd $(BUILD) && cpack

test: build
	ctest --preset $(PRESET)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), then woundmap's unit tests, which drive the threads that make large
# skins ahead, under ThreadSanitizer; any report fails the run.
sanitize:
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan
	cmake --preset tsan
	cmake --build --preset tsan
	TSAN_OPTIONS=halt_on_error=1 build/tsan/bin/woundmap_tests

clean:
	rm -rf build $(DEMO)

.PHONY: test-windows package-windows windows

# The Windows programs, cross-built with mingw-w64 (build/mingw/bin), painted
# with the native build's data generator so that both ship the same bytes.
windows:
	cmake --preset release
	cmake --build --preset release --target woundmap_data woundmap twinfold
	cmake --preset mingw
	cmake --build --preset mingw

# The unit tests cross-built and run under wine, then the Windows programs
# under wine against the native ones on the same skins and archives. Under
# heavy load wine now and then dies while it starts a program, before the
# program runs; the mingw test preset therefore runs a failed test once more.
test-windows: windows
	cmake/run_under_wine.sh cmd /c exit </dev/null
	ctest --preset mingw </dev/null

# The Windows release: build/mingw/skintools-<version>-win64.zip.
package-windows: windows
	cd build/mingw && cpack -G ZIP

.PHONY: fuzz check

# Each libFuzzer target for FUZZ_SECONDS (default 60) under AddressSanitizer
# and UndefinedBehaviorSanitizer; any crash, leak, hang or report fails.
fuzz:
	fuzz/run_fuzz.sh

# Everything CI runs, one after the other: the tests, the tests again under
# the sanitizers, then the bounded fuzz runs.
check:
	$(MAKE) test
	$(MAKE) sanitize
	$(MAKE) fuzz
