# Deux commandes : `make run` et `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build

deps:
	@bash scripts/installer-dependances.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Le programme lit ses documents et ses images dans le dossier courant.
run: build
	@cd data && ../$(BUILD)/src/app/asservissement

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
