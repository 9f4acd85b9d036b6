#include "register/factory/RegisterFactory.h"

#include "register/factory/RegisterLocation.h"
#include "register/file/FileStayRegister.h"
#include "register/server/ServerStayRegister.h"

std::unique_ptr<StayRegister> MakeStayRegister(const QString& location) {
    if (IsServerLocation(location)) {
        return std::make_unique<ServerStayRegister>();
    }
    return std::make_unique<FileStayRegister>();
}
