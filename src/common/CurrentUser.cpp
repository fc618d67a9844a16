#include "CurrentUser.h"

namespace Kandira {

TUser CurrentUser;

} // namespace Kandira
