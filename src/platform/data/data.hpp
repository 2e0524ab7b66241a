#pragma once
// The data layer in one include.
#include "platform/data/asset_library.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/data/content_dir.hpp"
#include "platform/data/data_scene_source.hpp"
#include "platform/data/data_setup.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/scene_generators.hpp"
#include "platform/data/scene_list.hpp"
#include "platform/data/scene_reader.hpp"
#include "platform/data/template_library.hpp"
