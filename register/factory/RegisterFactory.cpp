#include "register/factory/RegisterFactory.h"

#include "register/ServerConnection.h"
#include "register/ServerStayRegister.h"
#include "register/file/FileStayRegister.h"

std::unique_ptr<StayRegister> MakeStayRegister(const QString& location) {
    if (IsServerLocation(location)) {
        return std::make_unique<ServerStayRegister>();
    }
    return std::make_unique<FileStayRegister>();
}
