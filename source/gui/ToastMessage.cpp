#include "ToastMessage.h"

ToastMessage::ToastMessage()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}
