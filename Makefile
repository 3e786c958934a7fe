# Veldrin: the two set-up commands (`make run`, `make test`) and their helpers.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps run test sanitize bench build format clean

deps:
	@bash scripts/install-deps.sh

build/build.ninja:
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELDRIN_WERROR=ON $(CMAKE_FLAGS)

build: deps build/build.ninja
	cmake --build build -j $(JOBS)

run: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
		echo "No display: running with QT_QPA_PLATFORM=offscreen"; \
		QT_QPA_PLATFORM=offscreen ./build/Sources/Veldrin/veldrin; \
	else \
		./build/Sources/Veldrin/veldrin; \
	fi

test: build
	cd build && ctest --output-on-failure -j $(JOBS)

# The Qt-free core and its tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELDRIN_WERROR=ON \
		-DVELDRIN_SANITIZE=ON -DVELDRIN_CORE_ONLY=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDRIN_BENCHMARKS=ON \
		-DVELDRIN_CORE_ONLY=ON
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/Benchmarks/*_benchmark; do [ -x "$$b" ] && "$$b"; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-sanitize build-bench
