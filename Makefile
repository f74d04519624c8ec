# The two commands of the README: `make play` and `make test`.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: deps configure build play test test-sanitize bench web clean

deps:
	@bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

play: build
	./$(BUILD)/app/solitaire $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The tests again under AddressSanitizer + UndefinedBehaviorSanitizer. Warnings stay warnings
# here: GCC 12 reports known false positives with the sanitizers on. -O1 with line tables keeps
# the build short on a 2-core CI machine while reports still name the source lines.
test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DSOLITAIRE_SANITIZE=ON \
	  -DSOLITAIRE_WERROR=OFF -DSOLITAIRE_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS) -LE no-sanitize

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

# The game in a browser: build-web/out (emscripten; the libraries it needs are built once into
# build-web/deps). Serve that folder over HTTP to play.
web: deps
	JOBS=$(JOBS) BUILD=$(BUILD) CMAKE_ARGS="$(CMAKE_ARGS)" bash scripts/build-web

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
