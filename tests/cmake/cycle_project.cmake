# Copied as CMakeLists.txt of a throw-away project by expect_cycle_refused.cmake.
cmake_minimum_required(VERSION 3.25)
project(CycleCheck NONE)
include(${HELPERS})
crossroads_library(lib_a DEPS lib_b)
crossroads_library(lib_b PRIVATE_DEPS lib_c)
crossroads_library(lib_c DEPS lib_a)
crossroads_library(lib_top DEPS lib_a)
