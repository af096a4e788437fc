/*
 * Holds the dialog texts as two compile-time tables with the same member names, plus a struct that
 * carries one table's texts as plain values. dialogTexts copies the chosen table into that struct,
 * so code that learns the language at run time needs no branch for each text. A new text has to be
 * added to both tables, to DialogTexts and to both lists in dialogTexts.
 */
#pragma once
// The dialog texts. Callers pick MyString when Util.is_korean is 1 and MyString_EN otherwise;
// each table asks about switching to the other language.
#include <string_view>

namespace lw::app {

// The views point at string literals, which live as long as the program, so they can be copied and
// kept freely. Their size counts bytes, not characters: in UTF-8 "네" is one character but three
// bytes.
struct MyString {
    static constexpr std::string_view Yes = "네";
    static constexpr std::string_view No = "아니오";
    static constexpr std::string_view Confirm = "확인";
    static constexpr std::string_view Like = "좋아요";
    static constexpr std::string_view Later = "나중에요";
    static constexpr std::string_view MSG_Review = "리뷰를 남겨주시면\n저희에게 큰 힘이 됩니다.";
    static constexpr std::string_view MSG_Finish = "정말 종료하시겠습니까?";
    static constexpr std::string_view MSG_Maintenance = "서비스 점검 중이에요.";
    static constexpr std::string_view MSG_Update = "최신 버전으로 업데이트가 필요해요.";
    static constexpr std::string_view MSG_Change_Language = "언어를 영어로 변경할까요?";
    // Ends in a colon because openFailedMessage adds a line break and the address after it.
    static constexpr std::string_view MSG_Cannot_Open =
        "페이지를 열 수 없어요.\n브라우저에서 이 주소를 열어 주세요:";
};

// Line breaks are part of the texts and may differ from the Korean table, as in
// MSG_Change_Language.
struct MyString_EN {
    static constexpr std::string_view Yes = "Yes";
    static constexpr std::string_view No = "No";
    static constexpr std::string_view Confirm = "Confirm";
    static constexpr std::string_view Like = "sure";
    static constexpr std::string_view Later = "later";
    static constexpr std::string_view MSG_Review =
        "If you leave us a review,\nthat means a lot to us.";
    static constexpr std::string_view MSG_Finish = "Are you sure to quit?";
    static constexpr std::string_view MSG_Maintenance = "The app is currently under maintenance.";
    static constexpr std::string_view MSG_Update = "Update the app to the latest version.";
    static constexpr std::string_view MSG_Change_Language =
        "Do you want to change\nthe language to Korean?";
    static constexpr std::string_view MSG_Cannot_Open =
        "The page could not be opened.\nPlease open this address in a browser:";
};

/// The texts of one language, for code that picks the table at run time.
struct DialogTexts {
    // The order of these members matters, since dialogTexts fills them by position. They share one
    // type, so a swapped pair would still compile and show the wrong text, and a value left off
    // the end of a list would become an empty view.
    std::string_view Yes, No, Confirm, Like, Later, MSG_Review, MSG_Finish, MSG_Maintenance,
        MSG_Update, MSG_Change_Language, MSG_Cannot_Open;
};

/// MyString when `is_korean` is 1, else MyString_EN.
constexpr DialogTexts dialogTexts(int is_korean) {
    // Any value other than 1, such as 0 or 2, gives English. A caller that needs a std::string has
    // to convert the view explicitly.
    return is_korean == 1 ? DialogTexts{MyString::Yes,
                                        MyString::No,
                                        MyString::Confirm,
                                        MyString::Like,
                                        MyString::Later,
                                        MyString::MSG_Review,
                                        MyString::MSG_Finish,
                                        MyString::MSG_Maintenance,
                                        MyString::MSG_Update,
                                        MyString::MSG_Change_Language,
                                        MyString::MSG_Cannot_Open}
                          : DialogTexts{MyString_EN::Yes,
                                        MyString_EN::No,
                                        MyString_EN::Confirm,
                                        MyString_EN::Like,
                                        MyString_EN::Later,
                                        MyString_EN::MSG_Review,
                                        MyString_EN::MSG_Finish,
                                        MyString_EN::MSG_Maintenance,
                                        MyString_EN::MSG_Update,
                                        MyString_EN::MSG_Change_Language,
                                        MyString_EN::MSG_Cannot_Open};
}

}  // namespace lw::app
