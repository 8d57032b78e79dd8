/*
 * Declares the class template `ClassBuilder` by name only, without defining it.
 */
#pragma once
template <class T>
class ClassBuilder;
