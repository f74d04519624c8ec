#pragma once
// What one message box shows: its texts (all localization keys), which buttons, what they do, and
// whether the back key may close it.
#include <functional>
#include <string>

class MessageBoxData {
public:
    std::string mTitle;
    std::string mContent;
    bool mIsShowBtnClose = false;
    std::string mBtnOkText;
    std::function<void()> onOkClick;
    std::string mBtnCloseText;
    std::function<void()> onCloseClick;
    bool isLockBackKey = false;

    MessageBoxData(std::string title, std::string content, bool isShowBtnClose, std::string btnOkText,
                   std::function<void()> okClick, std::string btnCloseText, std::function<void()> closeClick,
                   bool lockBackKey)
        : mTitle(std::move(title)), mContent(std::move(content)), mIsShowBtnClose(isShowBtnClose),
          mBtnOkText(std::move(btnOkText)), onOkClick(std::move(okClick)), mBtnCloseText(std::move(btnCloseText)),
          onCloseClick(std::move(closeClick)), isLockBackKey(lockBackKey) {}
};
