#include "app/text/assembly.hpp"
